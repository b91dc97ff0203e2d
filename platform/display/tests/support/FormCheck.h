#pragma once
// What a user sees of one top-level window, checked against the window's automation tree
// ("tree <handle>": rectangles, client areas, styles and the room each text takes) and its
// picture ("shot <handle>": the window with its frame):
// - the window and every visible control in it are drawn: a control's rectangle on the
//   picture is not one colour (a static without text and an empty edit without border,
//   a grid's cell editor, excepted, as they draw nothing), and a control showing a text
//   has more than one colour in its client area;
// - a field of a form (an edit whose parent is a dialog) has a border;
// - every caption fits: a static's text wrapped at its width stays inside it, a button's,
//   check box's or group box's text fits beside its box on one line;
// - no control lies outside its parent's client area (the window's, a form pane's), and no visible control of a dialog
//   covers part of another (group boxes and tab controls excepted; two borders on one line
//   of pixels are no overlap).

#include <QImage>
#include <QJsonObject>
#include <string>
#include <vector>

namespace qv::display::test {

// One fault a sentence: the control (class, id, text) and what is wrong with it.
std::vector<std::string> LookFaults(const QJsonObject& window, const QImage& shot);

}  // namespace qv::display::test
