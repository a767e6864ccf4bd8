/* A shared library that is no control library: it exports none of the
   entry points a control library has. */
int tolvane_plain_library(void) {
    return 0;
}
