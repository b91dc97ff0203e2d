#!/usr/bin/env python3
"""Compiles the named folders' sources with clang in syntax-only mode, with the flags this
build compiles them with (its compile_commands.json):

    check-clang-syntax.py <clang++> <build folder> <source folder> <folder>...

The fuzz build (scripts/fuzz.sh) uses clang, the test build g++; code only clang refuses
(a constant initialisation it cannot do, say) fails here in seconds instead of in the
next fuzzing run. Sources below a folder's tests/ are left out, as the fuzz build does."""
import json
import os
import shlex
import shutil
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

clang, build, source, folders = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]
if not shutil.which(clang):
    sys.exit(f"{clang} is missing: scripts/deps.sh installs it")
with open(os.path.join(build, "compile_commands.json")) as f:
    entries = json.load(f)


def checked(path):
    folder, name = os.path.split(os.path.relpath(path, source))
    return folder in folders and name.endswith(".cpp")


def syntax_only(command):
    """The build's command with clang, without output files; the precompiled header, made
    by g++, is read as the header it was made from."""
    words = shlex.split(command)
    result = [clang, "-fsyntax-only", "-Wno-unknown-warning-option"]
    skip = 0
    for i, word in enumerate(words[1:], 1):
        if skip:
            skip -= 1
        elif word in ("-o", "-MF", "-MT", "-MQ"):
            skip = 1
        elif word in ("-c", "-MD", "-MMD", "-Winvalid-pch"):
            pass
        elif word == "-include":
            result += ["-Xclang", "-include", "-Xclang", words[i + 1]]
            skip = 1
        else:
            result.append(word)
    return result


def run(entry):
    done = subprocess.run(syntax_only(entry["command"]), cwd=entry["directory"], capture_output=True, text=True)
    return entry["file"], done.returncode, done.stderr


chosen = [entry for entry in entries if checked(entry["file"])]
if not chosen:
    sys.exit(f"no source of {', '.join(folders)} in {build}/compile_commands.json")
failed = 0
with ThreadPoolExecutor(max_workers=2) as pool:
    for path, code, errors in pool.map(run, chosen):
        if code != 0:
            failed += 1
            print(f"{path}:\n{errors}")
print(f"{len(chosen) - failed} of {len(chosen)} sources compile with {clang}")
sys.exit(1 if failed else 0)
