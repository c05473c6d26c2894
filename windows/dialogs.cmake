# The formula editor, the help window with its error-code lookup, and the about box.
target_sources(windows PRIVATE
    aboutshape.cpp
    aboutshape.h
    clicklabel.h
    dialogs.qrc
    dialogtools.cpp
    dialogtools.h
    errorcodelookup.cpp
    errorcodelookup.h
    frmabout.cpp
    frmabout.h
    frmformula.cpp
    frmformula.h
    formulasave.cpp
    formulasave.h
    frmhelp.cpp
    frmhelp.h
    helpkey.cpp
    helpkey.h
    helppages.cpp
    helppages.h
    pagelabel.cpp
    pagelabel.h
    plaindialog.cpp
    plaindialog.h
    valuebox.h
)
