# Tests of the plot window, its axes, its thinning and its points.
quorvane_window_test(tst_frmplot plot/tst_frmplot.cpp dialogtestsupport.h editorrig.h)
# The plot's SVG export is rendered to compare it with the PNG, where Qt SVG is built.
if(TARGET Qt6::Svg)
    target_link_libraries(tst_frmplot PRIVATE Qt6::Svg)
    target_compile_definitions(tst_frmplot PRIVATE QUORVANE_HAVE_QT_SVG=1)
else()
    target_compile_definitions(tst_frmplot PRIVATE QUORVANE_HAVE_QT_SVG=0)
endif()
# the plot hands the chart what its pixel columns show
quorvane_window_test(tst_plotthinning plot/tst_plotthinning.cpp)
# where the plot's axis lines fall and what their labels say
quorvane_window_test(tst_plotaxes plot/tst_plotaxes.cpp)
# the points of the plot's formulas, marked, listed and crossed
quorvane_window_test(tst_plotpoints plot/tst_plotpoints.cpp dialogtestsupport.h editorrig.h)
