// The About box (22000): product name and version, the model the program was started
// for, the legal notice and the distributor's text, all from the version record.
#pragma once

#include <QDialog>

#include <string>

class tarvexAboutDlg final : public QDialog
{
    Q_OBJECT
public:
    tarvexAboutDlg(QWidget *parent, const std::string &modelName);
};
