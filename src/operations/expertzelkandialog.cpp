#include "expertzelkandialog.h"

TExpertZELKANDialog::TExpertZELKANDialog(QWidget *parent, const std::string &caption, ExpertOptions &options)
    : ExpertOptionsDialog(parent, FindProfile(rmZELKAN)->expertDialog, caption, options)
{
}
