#include "expertmorviddialog.h"

TExpertMORVIDDialog::TExpertMORVIDDialog(QWidget *parent, const std::string &caption, ExpertOptions &options)
    : ExpertOptionsDialog(parent, FindProfile(rmMORVID)->expertDialog, caption, options)
{
}
