# Adds what protogen wrote below `out` to the target, its include path included.
function(brevadine_add_generated target out)
    target_sources(${target} PRIVATE ${ARGN})
    set_source_files_properties(${ARGN} PROPERTIES SKIP_AUTOMOC ON)
    # moc reads headers that include the generated ones: let it wait for them.
    set_property(TARGET ${target} APPEND PROPERTY AUTOGEN_TARGET_DEPENDS ${ARGN})
    target_include_directories(${target} PUBLIC ${out})
endfunction()

# brevadine_generate_records(TARGET t SET name NAMESPACE ns INCLUDE_PREFIX dir SCHEMAS files...
#                            [ENDPOINTS files...])
# Runs protogen over a set of schemas and adds the generated sources to the target. The generated
# headers are included as "<dir>/definitions/<family>.h" and "<dir>/<name>.h"; with endpoint
# declarations also "<dir>/endpoints.h" (the client's classes), "<dir>/methods.h" (one descriptor
# per method, for the server) and "<dir>/testing/endpoint_samples.h" (sample calls for tests).
function(brevadine_generate_records)
    cmake_parse_arguments(ARG "" "TARGET;SET;NAMESPACE;INCLUDE_PREFIX" "SCHEMAS;ENDPOINTS" ${ARGN})
    set(out ${CMAKE_CURRENT_BINARY_DIR}/generated)
    set(root ${out}/${ARG_INCLUDE_PREFIX})
    set(outputs ${root}/${ARG_SET}.h ${root}/${ARG_SET}_enums.h ${root}/${ARG_SET}_fwd.h ${root}/${ARG_SET}_table.cpp)
    set(inputs)
    foreach(schema IN LISTS ARG_SCHEMAS)
        get_filename_component(stem ${schema} NAME_WE)
        get_filename_component(path ${schema} ABSOLUTE)
        list(APPEND inputs ${path})
        list(APPEND outputs ${root}/definitions/${stem}.h ${root}/definitions/${stem}.cpp)
    endforeach()
    set(endpoint_options)
    if(ARG_ENDPOINTS)
        list(APPEND outputs ${root}/endpoints.h ${root}/methods.h ${root}/methods_table.cpp
             ${root}/testing/endpoint_samples.h)
    endif()
    foreach(declaration IN LISTS ARG_ENDPOINTS)
        get_filename_component(stem ${declaration} NAME_WE)
        get_filename_component(path ${declaration} ABSOLUTE)
        list(APPEND endpoint_options --endpoints ${path})
        list(APPEND outputs ${root}/endpoints/${stem}.h ${root}/endpoints/${stem}.cpp
             ${root}/methods/${stem}.h ${root}/methods/${stem}.cpp)
    endforeach()
    add_custom_command(
        OUTPUT ${outputs}
        COMMAND protogen --set ${ARG_SET} --namespace ${ARG_NAMESPACE} --include-prefix ${ARG_INCLUDE_PREFIX}
                --output ${out} ${endpoint_options} ${inputs}
        DEPENDS protogen ${inputs} ${ARG_ENDPOINTS}
        COMMENT "Generating ${ARG_SET} from ${CMAKE_CURRENT_SOURCE_DIR}"
        VERBATIM)
    brevadine_add_generated(${ARG_TARGET} ${out} ${outputs})
endfunction()

# brevadine_generate_events(TARGET t NAMESPACE ns INCLUDE_PREFIX dir DECLARATIONS files...)
# Runs protogen over app event declarations and adds the generated sources to the target: each
# file.events gives "<dir>/<file>.h" with its event classes and a source with their texts.
function(brevadine_generate_events)
    cmake_parse_arguments(ARG "" "TARGET;NAMESPACE;INCLUDE_PREFIX" "DECLARATIONS" ${ARGN})
    set(out ${CMAKE_CURRENT_BINARY_DIR}/generated)
    set(inputs)
    set(outputs)
    foreach(declaration IN LISTS ARG_DECLARATIONS)
        get_filename_component(stem ${declaration} NAME_WE)
        get_filename_component(path ${declaration} ABSOLUTE)
        list(APPEND inputs ${path})
        list(APPEND outputs ${out}/${ARG_INCLUDE_PREFIX}/${stem}.h ${out}/${ARG_INCLUDE_PREFIX}/${stem}.cpp)
    endforeach()
    add_custom_command(
        OUTPUT ${outputs}
        COMMAND protogen --events --namespace ${ARG_NAMESPACE} --include-prefix ${ARG_INCLUDE_PREFIX}
                --output ${out} ${inputs}
        DEPENDS protogen ${inputs}
        COMMENT "Generating app events from ${CMAKE_CURRENT_SOURCE_DIR}"
        VERBATIM)
    brevadine_add_generated(${ARG_TARGET} ${out} ${outputs})
endfunction()
