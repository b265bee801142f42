#include "editformparts.h"

#include "columns.h"
#include "dialogbuttons.h"
#include "ids.h"
#include "interaction.h"
#include "latin1text.h"
#include "listbox.h"

#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace editform {

// A character outside Latin-1 does not survive the conversion; the others become one byte each.
std::string Bytes(const QString &text)
{
    return text.toLatin1().toStdString();
}

QString FrequencyText(const std::optional<int64_t> &hz)
{
    return hz ? Latin1Text(Trimmed(FrequencyColumnOf(*hz))) : QString();
}

std::optional<int64_t> FrequencyHz(const QString &text, int limit)
{
    return FrequencyHzOfText(Bytes(text).substr(0, std::size_t(limit)));
}

std::string Trimmed(std::string_view text)
{
    // Only the blank counts, so a tab stays. "  ab " gives first 2 and last 3, hence "ab"; a text
    // of blanks alone gives an empty string.
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    const std::size_t last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

namespace {
QLineEdit *edit(QWidget *parent, int id, int limit, int columns)
{
    auto *line = new QLineEdit(parent);
    ui::SetControlId(line, id);
    line->setMaxLength(limit);
    line->setFont(TODListBox::listFont());
    // Measured after setFont, or the width would be that of another font. A limit of 10 makes the
    // callers ask for 11 zeros, plus 16 pixels.
    const QFontMetrics metrics(line->font());
    line->setMinimumWidth(metrics.horizontalAdvance(QString(columns, QLatin1Char('0'))) + 16);
    return line;
}
} // namespace

QLineEdit *FrequencyEdit(QWidget *parent, int id, int limit)
{
    return edit(parent, id, limit, limit + 1);
}

QLineEdit *CommentEdit(QWidget *parent, int id, int limit)
{
    return edit(parent, id, limit, limit + 1);
}

QComboBox *List(QWidget *parent, int id)
{
    auto *list = new QComboBox(parent);
    ui::SetControlId(list, id);
    list->setEditable(false);
    list->setMaxVisibleItems(20);
    list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    list->setMinimumContentsLength(7);
    return list;
}

void AddRow(QGridLayout *form, int row, const QString &label, QWidget *field, const QString &unit)
{
    auto *text = new QLabel(label, field->parentWidget());
    // An & in the label becomes a shortcut that moves the focus to the field.
    text->setBuddy(field);
    form->addWidget(text, row, 0, Qt::AlignRight | Qt::AlignVCenter);
    form->addWidget(field, row, 1, Qt::AlignLeft);
    if (!unit.isEmpty())
        form->addWidget(new QLabel(unit, field->parentWidget()), row, 2, Qt::AlignLeft);
}

QVBoxLayout *Buttons(QDialog *dialog, int helpContext)
{
    return DialogButtonColumn(dialog, helpContext, true);
}

} // namespace editform
