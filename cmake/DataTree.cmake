# The program finds its skin, factory data, fonts and languages in <bin>/../share/vantiro-r88.
# In the build tree that folder links back to the sources, so a build runs as installed.
set(R88_DATA_SUBDIR share/vantiro-r88)
set(R88_STAGED_DATA ${CMAKE_BINARY_DIR}/${R88_DATA_SUBDIR})

function(r88_stage_data_tree)
  file(MAKE_DIRECTORY ${R88_STAGED_DATA})
  foreach(pair "skin=skin" "DefaultData=data/DefaultData" "Font=data/Font" "SDK=data/SDK")
    string(REPLACE "=" ";" parts ${pair})
    list(GET parts 0 link)
    list(GET parts 1 target)
    if(EXISTS ${CMAKE_SOURCE_DIR}/${target} AND NOT EXISTS ${R88_STAGED_DATA}/${link})
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${target} ${R88_STAGED_DATA}/${link} SYMBOLIC)
    endif()
  endforeach()
  # The udev rule sits where the installed tree has it, so the program names it the same way.
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/lib/udev/rules.d)
  if(NOT EXISTS ${CMAKE_BINARY_DIR}/lib/udev/rules.d/70-vantiro-r88.rules)
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/data/udev/70-vantiro-r88.rules
      ${CMAKE_BINARY_DIR}/lib/udev/rules.d/70-vantiro-r88.rules SYMBOLIC)
  endif()
  # The KWin script that reports the focused application on Plasma, where KWin looks for
  # scripts: System Settings lists it, off until the user enables it.
  if(R88_BUILD_UI)
    file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/share/kwin/scripts)
    if(NOT EXISTS ${CMAKE_BINARY_DIR}/share/kwin/scripts/vantiro-r88-focus)
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/data/kwin/vantiro-r88-focus
        ${CMAKE_BINARY_DIR}/share/kwin/scripts/vantiro-r88-focus SYMBOLIC)
    endif()
    install(DIRECTORY data/kwin/vantiro-r88-focus DESTINATION share/kwin/scripts)
  endif()
  install(DIRECTORY skin data/DefaultData data/Font DESTINATION ${R88_DATA_SUBDIR})
  install(FILES data/udev/70-vantiro-r88.rules DESTINATION lib/udev/rules.d)
endfunction()
