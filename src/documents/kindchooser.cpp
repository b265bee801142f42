#include "kindchooser.h"

#include "documentkinds.h"
#include "ids.h"
#include "interaction.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

KindChooser::KindChooser(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("New"));
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(QStringLiteral("&Document type:"), this);
    layout->addWidget(label);
    m_list = new QListWidget(this);
    label->setBuddy(m_list);
    for (const DocumentKindInfo &info : DocKinds()) {
        auto *item = new QListWidgetItem(QString::fromLatin1(info.typeText), m_list);
        item->setData(Qt::UserRole, int(info.kind));
    }
    m_list->setCurrentRow(0);
    const int rowHeight = m_list->sizeHintForRow(0);
    m_list->setFixedHeight(rowHeight * int(DocKinds().size()) + 2 * m_list->frameWidth() + 4);
    layout->addWidget(m_list);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ui::SetControlId(buttons->button(QDialogButtonBox::Ok), ids::ctl::Ok);
    ui::SetControlId(buttons->button(QDialogButtonBox::Cancel), ids::ctl::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    layout->addWidget(buttons);
}

DocKind KindChooser::chosen() const
{
    const QListWidgetItem *item = m_list->currentItem();
    return item ? DocKind(item->data(Qt::UserRole).toInt()) : dkMemory;
}

void KindChooser::choose(DocKind kind)
{
    for (int row = 0; row < m_list->count(); ++row) {
        if (m_list->item(row)->data(Qt::UserRole).toInt() == int(kind))
            m_list->setCurrentRow(row);
    }
}
