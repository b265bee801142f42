#include "helpviewer.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QFontDatabase>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

HelpViewer::HelpViewer(QWidget *parent)
    : QDialog(parent)
    , m_text(new QTextBrowser(this))
{
    setWindowTitle(QStringLiteral("QUORLIN Install Help"));
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setStyleHint(QFont::TypeWriter);
    if (!font.exactMatch())
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    m_text->setFont(font);
    m_text->setLineWrapMode(QTextEdit::NoWrap);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &HelpViewer::close);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    layout->addWidget(buttons);
    resize(m_text->fontMetrics().averageCharWidth() * 92, m_text->fontMetrics().height() * 30);
}

bool HelpViewer::Load(const std::string &file)
{
    // The help text is built into the installer's static library.
    Q_INIT_RESOURCE(install);
    QFile help(QStringLiteral(":/install/") + QString::fromLocal8Bit(file));
    if (!help.open(QIODevice::ReadOnly))
        return false;
    m_text->setPlainText(QString::fromUtf8(help.readAll()));
    return true;
}

QString HelpViewer::Text() const
{
    return m_text->toPlainText();
}
