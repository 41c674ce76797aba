# Adds what protogen wrote below `out` to the target, its include path included.
function(brevadine_add_generated target out)
    target_sources(${target} PRIVATE ${ARGN})
    set_source_files_properties(${ARGN} PROPERTIES SKIP_AUTOMOC ON)
    # moc reads headers that include the generated ones: let it wait for them.
    set_property(TARGET ${target} APPEND PROPERTY AUTOGEN_TARGET_DEPENDS ${ARGN})
    target_include_directories(${target} PUBLIC ${out})
endfunction()

# brevadine_generate_records(TARGET t SET name NAMESPACE ns INCLUDE_PREFIX dir SCHEMAS files...
#                            [ENDPOINTS files... CLIENT_TARGET c])
# Runs protogen over a set of schemas and adds the generated sources to the target. The generated
# headers are included as "<dir>/definitions/<family>.h" and "<dir>/<name>.h"; with endpoint
# declarations also "<dir>/methods.h" (one descriptor per method, for the server) in the target,
# and "<dir>/endpoints.h" (the client's classes) and "<dir>/testing/endpoint_samples.h" with
# "<dir>/testing/endpoint_samples/<file>_part<n>.h" (sample calls for tests, two parts per
# declaration file) in the client target, which links the target.
function(brevadine_generate_records)
    cmake_parse_arguments(ARG "" "TARGET;SET;NAMESPACE;INCLUDE_PREFIX;CLIENT_TARGET" "SCHEMAS;ENDPOINTS" ${ARGN})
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
    set(client_outputs)
    if(ARG_ENDPOINTS)
        if(NOT ARG_CLIENT_TARGET)
            message(FATAL_ERROR "brevadine_generate_records: ENDPOINTS need a CLIENT_TARGET")
        endif()
        list(APPEND outputs ${root}/methods.h ${root}/methods_table.cpp)
        list(APPEND client_outputs ${root}/endpoints.h ${root}/testing/endpoint_samples.h)
    endif()
    foreach(declaration IN LISTS ARG_ENDPOINTS)
        get_filename_component(stem ${declaration} NAME_WE)
        get_filename_component(path ${declaration} ABSOLUTE)
        list(APPEND endpoint_options --endpoints ${path})
        list(APPEND outputs ${root}/methods/${stem}.h ${root}/methods/${stem}.cpp)
        # The calls are defined in two sources (kClientSourceParts in the generator), their samples
        # in two headers (kSampleParts).
        list(APPEND client_outputs ${root}/endpoints/${stem}.h ${root}/endpoints/${stem}_part1.cpp
            ${root}/endpoints/${stem}_part2.cpp ${root}/testing/endpoint_samples/${stem}_part1.h
            ${root}/testing/endpoint_samples/${stem}_part2.h)
    endforeach()
    add_custom_command(
        OUTPUT ${outputs} ${client_outputs}
        COMMAND protogen --set ${ARG_SET} --namespace ${ARG_NAMESPACE} --include-prefix ${ARG_INCLUDE_PREFIX}
                --output ${out} ${endpoint_options} ${inputs}
        DEPENDS protogen ${inputs} ${ARG_ENDPOINTS}
        COMMENT "Generating ${ARG_SET} from ${CMAKE_CURRENT_SOURCE_DIR}"
        VERBATIM)
    brevadine_add_generated(${ARG_TARGET} ${out} ${outputs})
    if(client_outputs)
        brevadine_add_generated(${ARG_CLIENT_TARGET} ${out} ${client_outputs})
    endif()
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
