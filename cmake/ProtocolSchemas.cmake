# brevadine_generate_records(TARGET t SET name NAMESPACE ns INCLUDE_PREFIX dir SCHEMAS files...)
# Runs protogen over a set of schemas and adds the generated sources to the target. The generated
# headers are included as "<dir>/definitions/<family>.h" and "<dir>/<name>.h".
function(brevadine_generate_records)
    cmake_parse_arguments(ARG "" "TARGET;SET;NAMESPACE;INCLUDE_PREFIX" "SCHEMAS" ${ARGN})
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
    add_custom_command(
        OUTPUT ${outputs}
        COMMAND protogen --set ${ARG_SET} --namespace ${ARG_NAMESPACE} --include-prefix ${ARG_INCLUDE_PREFIX}
                --output ${out} ${inputs}
        DEPENDS protogen ${inputs}
        COMMENT "Generating ${ARG_SET} from ${CMAKE_CURRENT_SOURCE_DIR}"
        VERBATIM)
    target_sources(${ARG_TARGET} PRIVATE ${outputs})
    set_source_files_properties(${outputs} PROPERTIES SKIP_AUTOMOC ON)
    # moc reads headers that include the generated ones: let it wait for them.
    set_property(TARGET ${ARG_TARGET} APPEND PROPERTY AUTOGEN_TARGET_DEPENDS ${outputs})
    target_include_directories(${ARG_TARGET} PUBLIC ${out})
endfunction()
