# main window tests
quorvane_window_test(tst_frmmain tst_frmmain.cpp mainwindowsupport.h)
quorvane_window_test(tst_messageboxreporter tst_messageboxreporter.cpp mainwindowsupport.h)
