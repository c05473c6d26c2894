# Finds QCustomPlot built for Qt 6 and gives it as the imported target QCustomPlot::QCustomPlot.
#
# The one place the build looks for the chart library. Debian's libqcustomplot-dev installs the
# Qt 6 build as libQCustomPlotQt6 beside its Qt 5 build (libQCustomPlot, never taken here); a
# copy built from the same sources elsewhere (for another system, say) is found by pointing
# QCUSTOMPLOT_ROOT at its prefix, or by setting QCUSTOMPLOT_INCLUDE_DIR and QCUSTOMPLOT_LIBRARY.
#
# Sets QCustomPlot_FOUND and QCustomPlot_VERSION.

find_path(QCUSTOMPLOT_INCLUDE_DIR qcustomplot.h
    HINTS ${QCUSTOMPLOT_ROOT} ENV QCUSTOMPLOT_ROOT
    PATH_SUFFIXES include include/qcustomplot)
find_library(QCUSTOMPLOT_LIBRARY
    NAMES QCustomPlotQt6 qcustomplot-qt6 qcustomplot2 qcustomplot
    HINTS ${QCUSTOMPLOT_ROOT} ENV QCUSTOMPLOT_ROOT
    PATH_SUFFIXES lib bin)

if(QCUSTOMPLOT_INCLUDE_DIR AND EXISTS "${QCUSTOMPLOT_INCLUDE_DIR}/qcustomplot.h")
    file(STRINGS "${QCUSTOMPLOT_INCLUDE_DIR}/qcustomplot.h" _qcp_version_line
        REGEX "^#define QCUSTOMPLOT_VERSION_STR \"[^\"]+\"")
    string(REGEX REPLACE ".*\"([^\"]+)\".*" "\\1" QCustomPlot_VERSION "${_qcp_version_line}")
    unset(_qcp_version_line)
endif()

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(QCustomPlot
    REQUIRED_VARS QCUSTOMPLOT_LIBRARY QCUSTOMPLOT_INCLUDE_DIR
    VERSION_VAR QCustomPlot_VERSION)

if(QCustomPlot_FOUND AND NOT TARGET QCustomPlot::QCustomPlot)
    find_package(Qt6 REQUIRED COMPONENTS Widgets PrintSupport)
    add_library(QCustomPlot::QCustomPlot UNKNOWN IMPORTED)
    set_target_properties(QCustomPlot::QCustomPlot PROPERTIES
        IMPORTED_LOCATION "${QCUSTOMPLOT_LIBRARY}"
        INTERFACE_INCLUDE_DIRECTORIES "${QCUSTOMPLOT_INCLUDE_DIR}"
        # The header's declarations import from the shared library (needed where a DLL is).
        INTERFACE_COMPILE_DEFINITIONS QCUSTOMPLOT_USE_LIBRARY
        INTERFACE_LINK_LIBRARIES "Qt6::Widgets;Qt6::PrintSupport")
endif()
mark_as_advanced(QCUSTOMPLOT_INCLUDE_DIR QCUSTOMPLOT_LIBRARY)
