#include "editformparts.h"

#include "ids.h"
#include "interaction.h"
#include "odlistbox.h"

#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace editform {

QString Text(std::string_view bytes)
{
    return QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
}

std::string Bytes(const QString &text)
{
    return text.toLatin1().toStdString();
}

std::string Trimmed(std::string_view text)
{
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
    text->setBuddy(field);
    form->addWidget(text, row, 0, Qt::AlignRight | Qt::AlignVCenter);
    form->addWidget(field, row, 1, Qt::AlignLeft);
    if (!unit.isEmpty())
        form->addWidget(new QLabel(unit, field->parentWidget()), row, 2, Qt::AlignLeft);
}

QVBoxLayout *Buttons(QDialog *dialog)
{
    auto *column = new QVBoxLayout;
    auto *ok = new QPushButton(QStringLiteral("OK"), dialog);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), dialog);
    auto *help = new QPushButton(QStringLiteral("Help"), dialog);
    ok->setDefault(true);
    ui::SetControlId(ok, ids::ctl::Ok);
    ui::SetControlId(cancel, ids::ctl::Cancel);
    ui::SetControlId(help, ids::ctl::Help);
    cancel->setAutoDefault(false);
    help->setAutoDefault(false);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    column->addWidget(ok);
    column->addWidget(cancel);
    column->addWidget(help);
    column->addStretch(1);
    return column;
}

} // namespace editform
