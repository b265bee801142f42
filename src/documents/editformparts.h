// Pieces the two channel dialogs share: their edits, lists, rows and button column,
// and the conversion of the records' byte texts at the widget boundary.
#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class QComboBox;
class QDialog;
class QGridLayout;
class QLineEdit;
class QVBoxLayout;
class QWidget;

namespace editform {

std::string Bytes(const QString &text);
std::string Trimmed(std::string_view text);  // leading and trailing blanks removed
// A frequency field's text: the list's column without its blanks; none, an empty field.
QString FrequencyText(const std::optional<int64_t> &hz);
// What a frequency field holds, in hertz; a field that holds no number, none.
std::optional<int64_t> FrequencyHz(const QString &text, int limit);

QLineEdit *FrequencyEdit(QWidget *parent, int id, int limit);
QLineEdit *CommentEdit(QWidget *parent, int id, int limit);
QComboBox *List(QWidget *parent, int id);
// Label, field and an optional unit in one row of the form.
void AddRow(QGridLayout *form, int row, const QString &label, QWidget *field, const QString &unit = {});
// OK (default), Cancel and Help in a column: accept, reject, the help at helpContext.
QVBoxLayout *Buttons(QDialog *dialog, int helpContext);

} // namespace editform
