// The window shown while a job prints (dialog 32599, "Printing"): the job's name, the
// printer and its port, and Cancel, which stops the job after the page being printed.
#pragma once

#include <QDialog>

class PrintProgressDialog final : public QDialog
{
    Q_OBJECT
public:
    PrintProgressDialog(QWidget *parent, const QString &job, const QString &printer, const QString &port);

    bool canceled() const { return m_canceled; }

public Q_SLOTS:
    // Cancel, Escape and closing the window all stop the job.
    void reject() override;

private:
    bool m_canceled = false;
};
