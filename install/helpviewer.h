// A plain viewer for the installer's own help text, INSTALL.HLP.
#pragma once

#include <QDialog>

#include <string>

class QTextBrowser;

class HelpViewer final : public QDialog {
    Q_OBJECT
public:
    explicit HelpViewer(QWidget *parent);

    // Loads a help file built into the installer; false when there is none by that name.
    bool Load(const std::string &file);
    QString Text() const;

private:
    QTextBrowser *m_text;
};
