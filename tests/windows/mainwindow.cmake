# main window tests
quorvane_window_test(tst_frmmain tst_frmmain.cpp mainwindowsupport.h)
quorvane_window_test(tst_messageboxreporter tst_messageboxreporter.cpp mainwindowsupport.h)
# keyboard use and screen-reader names in every window
quorvane_window_test(tst_keyboard tst_keyboard.cpp dialogtestsupport.h editorrig.h)
# the launcher's icon is the window's own calculator
quorvane_window_test(tst_desktopicon tst_desktopicon.cpp)
target_compile_definitions(tst_desktopicon PRIVATE
    QUORVANE_ICON_FOLDER="${PROJECT_SOURCE_DIR}/data/icons" QUORVANE_APP_ID="${QUORVANE_APP_ID}")
# the History window over a history of its own
quorvane_window_test(tst_frmhistory tst_frmhistory.cpp modalwatch.h)
# Line edits take some keys for themselves under X11 (Ctrl+E as End) but not offscreen, so the
# window's own keys are also tried on a bare X server where one can be started (on Linux:
# the Windows build has no X11 platform).
find_program(XVFB_RUN xvfb-run)
if(XVFB_RUN AND NOT WIN32)
    add_test(NAME tst_frmmain_x11_keys
             COMMAND ${XVFB_RUN} -a -s "-screen 0 1024x768x24"
                     $<TARGET_FILE:tst_frmmain> -platform xcb keysOpenHelpAndHistory)
    set_tests_properties(tst_frmmain_x11_keys PROPERTIES TIMEOUT 120 LABELS ui
        ENVIRONMENT "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_SOURCE_DIR}/x11-leaks.supp")
endif()
