target_sources(windows PRIVATE
    captionrotation.cpp
    frmmain.cpp
    keypad.cpp
    messageboxreporter.cpp
    windowimages.cpp
)
