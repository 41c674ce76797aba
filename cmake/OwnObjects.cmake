# cmake/OwnObjects.cmake: a program that carries the objects of our shared libraries itself.
# The tests and benchmarks link the shared libraries, which keeps each of them small; the
# application, which authors launch, links the very objects those libraries were made of, so
# nothing is compiled twice and the loader resolves none of our own names at each launch (14,000
# of its 38,600 symbol lookups before main()).

# Our non-imported library targets that `library` reaches through its links, itself included, each
# after the libraries it links (the order of their static initialisers, as when each was loaded
# after its dependencies), and the outside libraries they link.
function(brevadine_own_libraries library out outside)
    set_property(GLOBAL PROPERTY BREVADINE_OWN_VISITED "")
    set_property(GLOBAL PROPERTY BREVADINE_OWN_ORDER "")
    set_property(GLOBAL PROPERTY BREVADINE_OWN_OUTSIDE "")
    brevadine_visit_own_library(${library})
    get_property(order GLOBAL PROPERTY BREVADINE_OWN_ORDER)
    get_property(others GLOBAL PROPERTY BREVADINE_OWN_OUTSIDE)
    list(REMOVE_DUPLICATES others)
    set(${out} ${order} PARENT_SCOPE)
    set(${outside} ${others} PARENT_SCOPE)
endfunction()

function(brevadine_visit_own_library current)
    get_property(visited GLOBAL PROPERTY BREVADINE_OWN_VISITED)
    if(current IN_LIST visited)
        return()
    endif()
    set_property(GLOBAL APPEND PROPERTY BREVADINE_OWN_VISITED ${current})
    set(links "")
    foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
        get_target_property(found ${current} ${property})
        if(found)
            list(APPEND links ${found})
        endif()
    endforeach()
    foreach(link IN LISTS links)
        # A static library's private links read $<LINK_ONLY:name>; a link made from another
        # folder is bracketed by ::@ markers.
        string(REGEX REPLACE "^\\$<LINK_ONLY:(.+)>$" "\\1" link "${link}")
        if(link MATCHES "^::@")
            continue()
        endif()
        set(imported TRUE)
        if(TARGET ${link})
            get_target_property(imported ${link} IMPORTED)
        endif()
        if(imported)
            set_property(GLOBAL APPEND PROPERTY BREVADINE_OWN_OUTSIDE ${link})
        else()
            brevadine_visit_own_library(${link})
        endif()
    endforeach()
    set_property(GLOBAL APPEND PROPERTY BREVADINE_OWN_ORDER ${current})
endfunction()

# Called once every library is defined (the end of the top folder). `program` links `library` as
# usual, which brings in the outside libraries with their usage; it also takes the objects of
# each of our shared libraries, so none of these is needed at run time.
function(brevadine_carry_own_objects program library)
    if(NOT BUILD_SHARED_LIBS)
        return()   # static libraries are carried already
    endif()
    brevadine_own_libraries(${library} libraries outside)
    # What the libraries link privately the program links itself (the packages' targets are
    # global for this: CMAKE_FIND_PACKAGE_TARGETS_GLOBAL).
    target_link_libraries(${program} PRIVATE ${outside})
    foreach(own IN LISTS libraries)
        get_target_property(type ${own} TYPE)
        if(type STREQUAL "SHARED_LIBRARY")
            target_sources(${program} PRIVATE $<TARGET_OBJECTS:${own}>)
        endif()
    endforeach()
    # Our shared libraries follow the objects on the link line and answer nothing left open, so
    # they are not recorded as needed.
    target_link_options(${program} PRIVATE -Wl,--as-needed)
    # The loader looks each imported name up along the program's libraries in the order they are
    # needed, then along theirs. Most names at launch are found in Qt's core, the C++ and C
    # libraries, Qt's GUI and widgets, in that order (counted with LD_DEBUG=bindings): named first,
    # they end most lookups after a few libraries instead of a few dozen.
    target_link_options(${program} PRIVATE -Wl,--push-state,--no-as-needed $<TARGET_FILE:Qt6::Core> -lstdc++ -l:libc.so.6
        $<TARGET_FILE:Qt6::Gui> $<TARGET_FILE:Qt6::Widgets> -Wl,--pop-state)
endfunction()

# Called where `program` is defined: its link fails when it still needs one of our shared
# libraries, whose code and data would then be loaded twice, or the PDF reader.
function(brevadine_check_carries_own_objects program)
    add_custom_command(TARGET ${program} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${program}> -DREADELF=${CMAKE_READELF}
                -P ${PROJECT_SOURCE_DIR}/cmake/check_launch_libraries.cmake
        VERBATIM)
endfunction()
