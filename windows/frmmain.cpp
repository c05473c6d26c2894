#include "windows/frmmain.h"
FrmMain::FrmMain(QWidget *parent) : QWidget(parent) {}
