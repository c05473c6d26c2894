# The plot window: its chart, table and points tabs, the jobs that sample and search on the
# plot's own threads, and its exports.
target_sources(windows PRIVATE
    plot/frmplot.cpp
    plot/frmplot.h
    plot/plotaxes.cpp
    plot/plotaxes.h
    plot/plotboxes.cpp
    plot/plotboxes.h
    plot/plotbusy.cpp
    plot/plotbusy.h
    plot/plotchart.cpp
    plot/plotchart.h
    plot/plotexport.cpp
    plot/plotexport.h
    plot/plotformuladialog.cpp
    plot/plotformuladialog.h
    plot/plotjobs.cpp
    plot/plotjobs.h
    plot/plotpoints.cpp
    plot/plotpoints.h
    plot/plotpointstab.cpp
    plot/plotpointstab.h
    plot/plotranges.h
    plot/plottable.cpp
    plot/plottable.h
    plot/plotthinning.cpp
    plot/plotthinning.h
    plot/plotthreads.h
    plot/plotview.cpp
    plot/plotview.h
    plot/svgdrawing.cpp
    plot/svgdrawing.h
)
if(WIN32)
    target_sources(windows PRIVATE plot/plotthreads_windows.cpp)
else()
    target_sources(windows PRIVATE plot/plotthreads_posix.cpp)
endif()
