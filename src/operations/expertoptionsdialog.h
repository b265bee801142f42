// The expert search and scan options dialog of any model, built from the fields of its
// profile: the squelch level and audio squelch where the model has them, the delay
// (with "Delay Off" and "Delay Hold" where the model has them) and the free or pause
// time. Only OK writes the record, and only the fields the dialog shows.
#pragma once

#include "dialogparts.h"
#include "expertoptions.h"
#include "receiverprofile.h"

#include <QDialog>

#include <memory>
#include <string>

class QCheckBox;

class ExpertOptionsDialog : public QDialog
{
    Q_OBJECT
public:
    ExpertOptionsDialog(QWidget *parent, const ExpertDialogFields &fields, const std::string &caption,
                        ExpertOptions &options);

    void accept() override;

private:
    void load();
    void showScrollTexts();

    ExpertDialogFields m_fields;
    ExpertOptions &m_options;
    ScrollRow m_level;  // without a level row, bar and value stay null
    ScrollRow m_delay;
    ScrollRow m_free;
    QCheckBox *m_levelOff = nullptr;
    QCheckBox *m_audioSquelch = nullptr;
    QCheckBox *m_delayOff = nullptr;
    QCheckBox *m_delayHold = nullptr;
    QCheckBox *m_freeOff = nullptr;
};

// The model's expert options dialog: the named dialog of its resource where there is one
// (TExpertZELKANDialog, TExpertMORVIDDialog), else the dialog built from its fields.
std::unique_ptr<ExpertOptionsDialog> MakeExpertDialog(QWidget *parent, const ReceiverProfile &profile,
                                                      const std::string &caption, ExpertOptions &options);
