# main window tests
quorvane_window_test(tst_frmmain tst_frmmain.cpp mainwindowsupport.h)
quorvane_window_test(tst_messageboxreporter tst_messageboxreporter.cpp mainwindowsupport.h)
# keyboard use and screen-reader names in every window
quorvane_window_test(tst_keyboard tst_keyboard.cpp dialogtestsupport.h editorrig.h)
# the launcher's icon is the window's own calculator
quorvane_window_test(tst_desktopicon tst_desktopicon.cpp)
target_compile_definitions(tst_desktopicon PRIVATE
    QUORVANE_ICON_FOLDER="${PROJECT_SOURCE_DIR}/data/icons")
# the History window over a history of its own
quorvane_window_test(tst_frmhistory tst_frmhistory.cpp modalwatch.h)
