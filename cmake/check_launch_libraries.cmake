# cmake/check_launch_libraries.cmake: fails when PROGRAM, which carries the objects of our
# shared libraries, still needs one of them at run time (a second copy of its code and data), or
# needs the PDF reader, which its own module loads when the first PDF is opened (linked, it cost
# every launch 4.5 ms). Run after the program's link (OwnObjects.cmake).
execute_process(COMMAND ${READELF} --dynamic ${PROGRAM} OUTPUT_VARIABLE dynamic RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "could not read the dynamic section of ${PROGRAM}")
endif()
string(REGEX MATCHALL "Shared library: \\[libbrevadine_[^]]*\\]" needed "${dynamic}")
if(needed)
    file(REMOVE ${PROGRAM})
    message(FATAL_ERROR "${PROGRAM} carries our libraries' objects but still needs ${needed}: "
                        "a name it uses is defined in that library alone")
endif()
if(dynamic MATCHES "Shared library: \\[libpoppler")
    file(REMOVE ${PROGRAM})
    message(FATAL_ERROR "${PROGRAM} links the PDF reader, which app/pdf_pages loads when it is first used")
endif()
