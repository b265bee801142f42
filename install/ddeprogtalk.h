// Dialog 100, the client of the installer's frame: the introduction, Install, Quit and
// Help, and the conversation with the menu layer that creates the program group.
#pragma once

#include "progmanlink.h"

#include <QDialog>

#include <optional>
#include <string>

class QLabel;
class QPushButton;

class TDDEProgTalk final : public QDialog {
    Q_OBJECT
public:
    // distributionFolder holds PACKING.LST and the files it names.
    TDDEProgTalk(QWidget *parent, std::string distributionFolder);
    ~TDDEProgTalk() override;

    // Sets up the menu layer; false (after its message) when the installer must end.
    bool SetupWindow();

    void CmInstall();
    void CmQuit();
    void CmHelp();

    const inst::ProgmanLink *Link() const { return m_link ? &*m_link : nullptr; }

Q_SIGNALS:
    // The installer is done: after Quit, after a completed Install, or when set-up failed.
    void Ended();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void reject() override;

private:
    void SetStatus(const std::string &text);
    void EnableButtons(bool enable);
    void OnLinkError();

    std::string m_distributionFolder;
    std::optional<inst::ProgmanLink> m_link;
    QPushButton *m_install;
    QPushButton *m_quit;
    QPushButton *m_help;
    QLabel *m_message;
};
