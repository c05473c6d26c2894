#include "windows/frmabout.h"

FrmAbout::FrmAbout(QWidget *parent) : QDialog(parent) {}
