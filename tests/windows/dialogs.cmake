# Tests of the formula editor, the help window with its error-code lookup, and the about box.
foreach(dialog_test tst_frmformula tst_frmhelp tst_frmabout)
    quorvane_window_test(${dialog_test} ${dialog_test}.cpp dialogtestsupport.h editorrig.h)
endforeach()
