#include "aboutdialog.h"

#include "icons.h"
#include "ids.h"
#include "interaction.h"
#include "versioninfo.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString field(const char *name)
{
    return QString::fromStdString(VersionField(name).value_or(std::string()));
}

QLabel *addLabel(QVBoxLayout *layout, QWidget *parent, int id, const QString &text, Qt::Alignment alignment)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(alignment);
    label->setWordWrap(false);
    ui::SetControlId(label, id);
    layout->addWidget(label);
    return label;
}

// The distributor's lines each begin with a tab: an indent on screen.
QString indented(QString text)
{
    return text.replace(QLatin1Char('\t'), QStringLiteral("    "));
}

} // namespace

tarvexAboutDlg::tarvexAboutDlg(QWidget *parent, const std::string &modelName)
    : QDialog(parent)
{
    using namespace ids::ctl::about;
    setWindowTitle(QStringLiteral("About Kelvad QUORLIN for Windows"));
    ui::SetControlId(this, ids::dlg::About);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 18, 24, 14);
    layout->setSpacing(6);

    auto *icon = new QLabel(this);
    icon->setPixmap(CommandIcon(ids::res::IconMain).pixmap(QSize(64, 64)));
    icon->setAlignment(Qt::AlignCenter);
    layout->addWidget(icon);

    QLabel *version = addLabel(layout, this, Version, QStringLiteral("Version"), Qt::AlignCenter);
    version->setText(field("ProductName") + QLatin1Char(' ') + version->text().left(127) + QLatin1Char(' ') +
                     field("ProductVersion"));
    QFont big = version->font();
    big.setPointSizeF(big.pointSizeF() * 1.3);
    big.setBold(true);
    version->setFont(big);

    QLabel *type = addLabel(layout, this, Type, QStringLiteral("Type"), Qt::AlignCenter);
    type->setText(QStringLiteral("Currently setup for an ") + QString::fromStdString(modelName));
    layout->addSpacing(8);
    addLabel(layout, this, Copyright, field("LegalCopyright"), Qt::AlignCenter);
    layout->addSpacing(8);
    addLabel(layout, this, Distribution, indented(field("Distribution")), Qt::AlignLeft | Qt::AlignTop);
    addLabel(layout, this, SpecialBuild, field("SpecialBuild"), Qt::AlignRight);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    ui::SetControlId(ok, ids::ctl::Ok);
    buttons->setCenterButtons(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addSpacing(6);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
