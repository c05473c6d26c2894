target_sources(windows PRIVATE
    frmformula.cpp
    frmhelp.cpp
    frmabout.cpp
)
