# What a desktop expects beside the programs: the desktop entry, the icon in
# the hicolor theme, the AppStream metainfo, man pages, shell completion and
# the package's documentation files.
set(R88_ICON_SIZES 16 22 24 32 48 64 128 256)
set(R88_METAINFO com.vantiro.r88.metainfo.xml)

function(r88_install_desktop)
  set(src ${CMAKE_SOURCE_DIR}/data)
  if(R88_BUILD_UI)
    install(FILES ${src}/desktop/vantiro-r88.desktop DESTINATION share/applications)
    install(FILES ${src}/desktop/${R88_METAINFO} DESTINATION share/metainfo)
    install(FILES ${src}/desktop/icons/vantiro-r88.svg DESTINATION share/icons/hicolor/scalable/apps)
    foreach(size ${R88_ICON_SIZES})
      install(FILES ${src}/desktop/icons/vantiro-r88-${size}.png
        DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME vantiro-r88.png)
    endforeach()
  endif()
  install(FILES ${src}/completion/r88ctl DESTINATION share/bash-completion/completions)

  # Debian keeps man pages and changelogs compressed, without time stamps.
  set(compressed)
  foreach(file man/vantiro-r88.1 man/r88ctl.1 debian/changelog)
    get_filename_component(name ${file} NAME)
    set(out ${CMAKE_BINARY_DIR}/compressed/${name}.gz)
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/compressed
      COMMAND gzip -9n -c ${src}/${file} > ${out}
      DEPENDS ${src}/${file} VERBATIM)
    list(APPEND compressed ${out})
  endforeach()
  add_custom_target(compressed_docs ALL DEPENDS ${compressed})
  if(R88_BUILD_UI)
    install(FILES ${CMAKE_BINARY_DIR}/compressed/vantiro-r88.1.gz DESTINATION share/man/man1)
  endif()
  install(FILES ${CMAKE_BINARY_DIR}/compressed/r88ctl.1.gz DESTINATION share/man/man1)
  install(FILES ${src}/debian/copyright ${CMAKE_BINARY_DIR}/compressed/changelog.gz
    DESTINATION share/doc/vantiro-r88)
endfunction()
