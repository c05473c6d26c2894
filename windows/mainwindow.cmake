target_sources(windows PRIVATE
    messageboxreporter.cpp
    frmmain.cpp
)
