// The installer's application: a frame titled "Kelvad QUORLIN for Windows - Install",
// sized to its one client, dialog 100.
#pragma once

#include <QMainWindow>

#include <string>

class TDDEProgTalk;

class TDDEApp final : public QMainWindow {
    Q_OBJECT
public:
    explicit TDDEApp(std::string distributionFolder);

    // Sets up the client and shows the frame; false when the installer must end at once.
    bool InitMainWindow();
    TDDEProgTalk *Client() const { return m_client; }

    static QIcon Icon();

private:
    TDDEProgTalk *m_client;
};
