/*
 * Puts the installer's dialog into a main window of fixed size. The constructor embeds the dialog
 * and ties its Ended signal to close(). InitMainWindow then runs the dialog's set-up and shows the
 * frame only if that succeeds.
 */
#include "ddeapp.h"

#include "ddeprogtalk.h"

#include <QIcon>
#include <QPainter>
#include <QPixmap>

TDDEApp::TDDEApp(std::string distributionFolder)
    : m_client(new TDDEProgTalk(this, std::move(distributionFolder)))
{
    setWindowTitle(QStringLiteral("Kelvad QUORLIN for Windows - Install"));
    setWindowIcon(Icon());
    // A QDialog is a top-level window by default; as a plain widget it can sit inside the frame.
    m_client->setWindowFlags(Qt::Widget);
    setCentralWidget(m_client);
    connect(m_client, &TDDEProgTalk::Ended, this, &TDDEApp::close);
}

bool TDDEApp::InitMainWindow()
{
    if (!m_client->SetupWindow())
        return false;
    setFixedSize(sizeHint());
    show();
    return true;
}

QIcon TDDEApp::Icon()
{
    // A disk with a "Q": the installer's own small mark.
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0x1f, 0x4e, 0x8c));
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(2, 2, 28, 28, 3, 3);
    painter.setBrush(Qt::white);
    painter.drawRect(9, 2, 14, 9);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(14);
    painter.setFont(font);
    painter.drawText(QRect(2, 12, 28, 18), Qt::AlignCenter, QStringLiteral("Q"));
    // Painting must end before the pixmap is copied into the icon.
    painter.end();
    return QIcon(pixmap);
}
