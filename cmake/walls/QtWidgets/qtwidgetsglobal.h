// Every QtWidgets header includes this one first. A core target (the platform
// core, the school library, a folder's logic, the control library's logic)
// finds this file before Qt's own: it builds on QtCore alone.
#error                                                                                                       \
    "A core target includes a QtWidgets header: logic builds on QtCore only; move the code that needs widgets into a windows/ (ui) target."
