#!/usr/bin/env bash
# The main job: a fresh demo office, `quovel run` with tarvo4 offscreen, driven through the
# automation endpoint as a user would (one position, the time billing of the day sheets, a
# final invoice, the end), then what it left: the booked invoices and the archive (quovel
# report, also in report.txt), the document's first lines, its time billing and sums (checked
# to add up) and the screenshots.
# Every wait has a time-out; a time-out, an error box or a failing command ends the job with
# exit 1, naming the step.
#
#   main-job.sh BUILD_DIR [OUTPUT_DIR]    (the output folder defaults to BUILD_DIR/demo and
#                                          is made afresh)
set -euo pipefail

[ $# -ge 1 ] || { echo "usage: $0 BUILD_DIR [OUTPUT_DIR]" >&2; exit 2; }
build=$(cd "$1" && pwd)
out=${2:-$build/demo}
bin=$build/bin
qvauto=$build/tools/qvauto/qvauto
here=$(cd "$(dirname "$0")" && pwd)

title="Bremen, Dezember 2018"
order=1001
order_id=1          # order 1001 is row 1 of the demo office
wait_ms=30000       # the longest any single step may take

step="setup"
host_pid=""
program_pid=""

fail() {
  echo "main job failed at step \"$step\": $*" >&2
  if [ -s "$out/host.log" ]; then
    echo "--- host log (last lines)" >&2
    tail -n 20 "$out/host.log" >&2
  fi
  exit 1
}

cleanup() {
  exec 3>&- 2>/dev/null || true
  for pid in $program_pid $host_pid; do kill "$pid" 2>/dev/null || true; done
}
trap cleanup EXIT

# Waits until the host log holds a line matching the pattern; the line is printed.
wait_log() {
  local pattern=$1 deadline=$((SECONDS + wait_ms / 1000))
  while [ $SECONDS -le $deadline ]; do
    if grep -E -m1 -- "$pattern" "$out/host.log" 2>/dev/null; then return 0; fi
    if [ -n "$host_pid" ] && ! kill -0 "$host_pid" 2>/dev/null; then fail "the host ended early"; fi
    sleep 0.1
  done
  fail "time-out waiting for the host log line /$pattern/"
}

# One automation request to the program; its output is printed, a failure ends the job.
auto() {
  local output
  if ! output=$("$qvauto" --pid "$program_pid" --timeout "$wait_ms" "$@" 2>&1); then
    fail "qvauto $* -> $output"
  fi
  [ -z "$output" ] || printf '%s\n' "$output"
}

# The active window's first line of the tree: "<handle> <class> id=<id> "<text>" ...".
active_window() { "$qvauto" --pid "$program_pid" --timeout "$wait_ms" tree active 2>/dev/null | head -n 1; }

shot_number=0
shot() {
  shot_number=$((shot_number + 1))
  auto shot screen "$out/screenshots/$shot_number-$1.png" >/dev/null
}

# Fails the step when an error or warning box is open.
no_error_box() {
  local window
  window=$(active_window)
  case $window in
    *'"Fehler'* | *'"Warnung'* | *'"Achtung'*) fail "a message box is open: $window" ;;
  esac
}

# Stores the block of the open calculation dialog titled so ("Speichern") and closes it.
store_and_close() {
  auto click id=208
  no_error_box
  auto click id=207
  auto wait "any,text=$1" gone $((wait_ms - 1000)) >/dev/null
  no_error_box
}

for program in "$bin/quovel" "$bin/tarvo4" "$qvauto"; do
  [ -x "$program" ] || fail "$program is missing: build first"
done

rm -rf "$out"
mkdir -p "$out/screenshots" "$out/tmp"
mkdir -m 700 "$out/run"
mkdir "$out/install"
office=$out/office
"$bin/quovel" setup --data "$office" --demo > "$out/setup.log" || fail "quovel setup failed"

# Offscreen, unless run on the tests' X server (QV_TEST_PLATFORM=xcb, cmake/test-x-server.sh).
export QT_QPA_PLATFORM=${QV_TEST_PLATFORM:-offscreen} QV_AUTOMATION=1
export QV_RUNTIME_DIR=$out/run TMPDIR=$out/tmp
# The program makes its installation file from the demo's there.
export _INSTALL_DIR=$out/install
# The user's settings and state start afresh too: nothing another run left (the display
# switched off, column widths).
export XDG_CONFIG_HOME=$out/config XDG_STATE_HOME=$out/state
export QV_DESKTOP_OPENER=$here/record-opener.sh QV_DEMO_OPENED=$out/opened.txt

step="start"
mkfifo "$out/host.in"
"$bin/quovel" run --data "$office" --order "$order" --program tarvo4 < "$out/host.in" > "$out/host.log" 2> "$out/host.err" &
host_pid=$!
exec 3> "$out/host.in"   # the host's input stays open until the job sends "quit"
started=$(wait_log 'program pid=[0-9]+ started')
program_pid=$(sed -E 's/.*program pid=([0-9]+) started.*/\1/' <<< "$started")
announced=$(wait_log "pid=$program_pid post 1585 ")
main_window=$(sed -E 's/.* w=([0-9]+) .*/\1/' <<< "$announced")
deadline=$((SECONDS + wait_ms / 1000))
until [ -S "$out/run/auto-$program_pid" ]; do
  [ $SECONDS -le $deadline ] || fail "time-out waiting for the automation endpoint"
  sleep 0.1
done

step="1 main window"
auto wait "$main_window" $((wait_ms - 1000)) >/dev/null
tree=$(auto tree active)
grep -q "^$main_window .*\"$title\"" <<< "$tree" || fail "the main window is not \"$title\": $tree"
grep -q "id=101 \"$order\"" <<< "$tree" || fail "field 1 does not show order $order"
shot main-window

step="2 position"
auto menu active "Ab&rechnungspunkte/Grenzfestste&llung (12.2)"
auto wait "text=12.2 Grenzfeststellung" $((wait_ms - 1000)) >/dev/null
auto click id=102
auto type 8
auto click id=150
shot position-dialog
store_and_close "12.2 Grenzfeststellung"
shot position-stored

step="3 time billing"
# A new time block lists the staff groups with the hours read from the order's day sheets.
auto menu active "Ab&rechnungspunkte/&Zeitabrechnung"
auto wait "text=Zeitabrechnung [Block 1]" $((wait_ms - 1000)) >/dev/null
auto click id=101
auto type ZA
shot time-billing
store_and_close "Zeitabrechnung [Block 1]"

step="4 final invoice"
auto menu active "&Datei/Dokument &erzeugen/&Schlussrechnung"
# Each dialog the command raises (one document per cost bearer) is answered until the main
# window has stayed active for a while after the last hand-over.
deadline=$((SECONDS + 3 * wait_ms / 1000))
printed=0
idle_since=""
while :; do
  [ $SECONDS -le $deadline ] || fail "time-out answering the command's dialogs (active: $(active_window))"
  tree=$("$qvauto" --pid "$program_pid" --timeout "$wait_ms" tree active 2>/dev/null || true)
  window=${tree%%$'\n'*}
  case $window in
    "$main_window "*)
      if grep -q "pid=$program_pid post 1584 " "$out/host.log"; then
        [ -n "$idle_since" ] || idle_since=$SECONDS
        [ $((SECONDS - idle_since)) -lt 5 ] || break
      fi
      sleep 0.2
      continue ;;
    *'"Umsatzsteuer"'*)
      auto click id=101
      auto click id=1 ;;
    *' schreiben"'*)
      [ $printed -eq 1 ] || shot print-dialog
      printed=1
      auto click id=1 ;;
    *)
      if grep -q -e "Kreditrahmen" -e "bereits Rechnungen geschrieben" <<< "$tree"; then
        auto answer "Ja"
      elif [ -n "$window" ]; then
        fail "an unexpected box is open: $tree"
      fi ;;
  esac
  idle_since=""
done
[ $printed -eq 1 ] || fail "no print dialog came up"
shot document-written

step="5 booking"
handed_over=$(grep -c "pid=$program_pid post 1584 w=1 " "$out/host.log" || true)
booked=$(grep -c "booking order $order_id: .* recorded" "$out/host.log" || true)
[ "$handed_over" -ge 1 ] && [ "$booked" -eq "$handed_over" ] ||
  fail "$handed_over documents handed over, $booked booked"
shot booked

step="6 end"
# The program drops input until it has seen the booking done.
auto wait "any,text=Warte auf Abschluss durch Quovel" gone "$wait_ms" >/dev/null
deadline=$((SECONDS + wait_ms / 1000))
until "$qvauto" --pid "$program_pid" --timeout "$wait_ms" menu "$main_window" "&Datei/&Beenden" 2>/dev/null; do
  [ $SECONDS -le $deadline ] || fail "time-out waiting for \"Beenden\" (active: $(active_window))"
  sleep 0.2
done
wait_log "pid=$program_pid ended: exit=0 1586=yes" >/dev/null
echo quit >&3
exec 3>&-
wait "$host_pid" || fail "quovel run ended with exit $?"
host_pid=""
program_pid=""
if grep -E '^[0-9-]+ [0-9:]+ error ' "$out/host.log"; then fail "the host logged errors"; fi

step="report"
# What the job says is also kept in output.txt, so that it can check it said each thing once.
exec > >(tee "$out/output.txt")
tee_pid=$!
echo "Booked invoices and archive:"
"$bin/quovel" report --data "$office" --order "$order" > "$out/report.txt" || fail "quovel report failed"
cat "$out/report.txt"
document=$(find "$office/dokumente/$order_id" -type f -name 'rechnung*' | sort | head -n 1)
[ -n "$document" ] || fail "no archived document"
echo "First lines of $document, up to its time billing:"
iconv -f CP1252 -t UTF-8 "$document" | tr -d '\r' | awk '/ h zu .* EUR\/h"/ { exit } { print "  " $0 }'

step="sums"
# The lines of a document (11 quoted fields: position, head, foot, ..., the amount in the
# sixth) as "label<TAB>cents"; amounts are printed as "1.234,56".
amounts() {
  iconv -f CP1252 -t UTF-8 "$1" | tr -d '\r' | awk -F'","' '$6 != "" {
    label = $2 != "" ? $2 : $3; a = $6; gsub(/\./, "", a); sub(/,/, ".", a)
    printf "%s\t%s\t%d\n", label, $3, (a < 0 ? a * 100 - 0.5 : a * 100 + 0.5) }'
}
# The cents of the first line whose label starts with the text (0 without one).
amount_of() { awk -F'\t' -v l="$2" 'index($1, l) == 1 { print $3; found = 1; exit } END { if (!found) print 0 }' <<< "$1"; }
euro() { local c=$1 sign=""; [ "$c" -ge 0 ] || { sign="-"; c=$((-c)); }; printf '%s%d,%02d' "$sign" $((c / 100)) $((c % 100)); }

first=$(amounts "$document")
echo "Its time billing:"
time_items=$(awk -F'\t' '$2 ~ / h zu .* EUR\/h$/' <<< "$first")
[ -n "$time_items" ] || fail "the document has no time-billing line"
items=0
while IFS=$'\t' read -r group rate cents; do
  echo "  $group  $rate  $(euro "$cents")"
  items=$((items + cents))
done <<< "$time_items"
time_sum=$(amount_of "$first" "Summe Zeitaufwand")
echo "  Summe Zeitaufwand  $(euro "$time_sum")"
[ "$items" -eq "$time_sum" ] || fail "the time items add up to $(euro $items), not $(euro $time_sum)"

fees=$(amount_of "$first" "Summe Geb")
costs=$(amount_of "$first" "Summe Nebenkosten")
disbursements=$(amount_of "$first" "Summe Auslagen")
net=$((fees + costs + disbursements))
echo "Sums: fees $(euro $fees) + incidental costs $(euro $costs) + disbursements $(euro $disbursements)" \
     "= net $(euro $net)"
report=$(<"$out/report.txt")
shares=0
for file in $(find "$office/dokumente/$order_id" -type f -name rechnung | sort); do
  lines=$(amounts "$file")
  share=$(amount_of "$lines" "Anteil des Kosten")
  vat=$(amount_of "$lines" "Umsatzsteuer nach")
  deducted=$(amount_of "$lines" "abz")
  rounding=$(amount_of "$lines" "Rundung")
  total=$(awk -F'\t' '$2 == "Rechnungsbetrag" { print $3 }' <<< "$lines")
  echo "  $(basename "$(dirname "$file")"): share $(euro $share) + VAT $(euro $vat) + deducted $(euro $deducted)" \
       "+ rounding $(euro $rounding) = $(euro $total)"
  [ $((share + vat + deducted + rounding)) -eq "$total" ] || fail "$file does not add up"
  grep -q ", sum $(euro "$total" | tr , .)\$" <<< "$report" || fail "no booked invoice of $(euro $total)"
  shares=$((shares + share))
done
echo "  the bearers' shares add up to $(euro $shares)"
[ "$shares" -eq "$net" ] || fail "the shares add up to $(euro $shares), not the net $(euro $net)"
echo "Screenshots: $out/screenshots/"
# All said: let tee write the last lines, then check that no line with a figure says what
# another said (compared without case, quotes, commas and blanks), as a document's line and a
# summary of it would. The archive's file names repeat in each document's folder.
exec >&-
wait "$tee_pid"
step="said once"
repeated=$(awk '{ k = tolower($0); gsub(/[",[:space:]]/, "", k); if (k ~ /[0-9]/ && length(k) >= 12 && seen[k]++) print }' \
             "$out/output.txt")
[ -z "$repeated" ] || fail "said twice: $repeated"
