#include "windows/frmhelp.h"

FrmHelp::FrmHelp(QWidget *parent) : QDialog(parent) {}
