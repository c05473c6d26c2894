target_sources(windows PRIVATE
    accessiblenames.cpp
    captionrotation.cpp
    focusoutline.cpp
    frmhistory.cpp
    frmmain.cpp
    historyreader.cpp
    keypad.cpp
    longlineshaping.cpp
    messageboxreporter.cpp
    singlelinepaste.cpp
    slotscrollbar.cpp
    windowimages.cpp
)
