#pragma once
// Every header of a window library (tolvane_platform_ui: platform/ui, the
// grid, the sheet view, the condition builder's widget, the control loader;
// and every windows/ folder) includes this one first. A core target is built
// with TOLVANE_CORE_TARGET defined, and there this include stops the
// compilation: a core file cannot include a window header in any spelling.
// The test Walls.WindowHeadersRefuseCoreTargets checks that none lacks it.
#ifdef TOLVANE_CORE_TARGET
#error                                                                                                       \
    "A core target includes a window header: logic includes no window headers; move the code that needs the window into a windows/ (ui) target."
#endif
