target_sources(windows PRIVATE
    accessiblenames.cpp
    captionrotation.cpp
    frmmain.cpp
    keypad.cpp
    messageboxreporter.cpp
    windowimages.cpp
)
