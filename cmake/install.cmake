# `cmake --install build --prefix DIR`: the program, its resources, the
# imported art with its credits, a desktop entry and an icon, in the usual
# layout (docs/install.md). The program finds share/autobattle relative to
# bin/ (app/options.cpp), so the prefix may be moved.
if(TARGET autobattle)
  install(TARGETS autobattle RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
endif()
install(DIRECTORY "${AB_ASSET_DIR}/res" "${AB_ASSET_DIR}/src" DESTINATION "${AB_INSTALL_DATA_DIR}/assets")

# The art comes from the build tree's import (scripts/setup.sh). A tree that
# has none, or one older than the mapping, imports it first, into a folder of
# its own that is moved into place whole, so that a program running from the
# build tree meanwhile never sees half of it.
if(TARGET art_import)
  install(CODE "
    set(art \"${AB_ART_DIR}\")
    set(mapping \"${CMAKE_SOURCE_DIR}/assets/art/mapping.tsv\")
    if(NOT EXISTS \"\${art}/credits.txt\" OR \"\${mapping}\" IS_NEWER_THAN \"\${art}/credits.txt\")
      message(STATUS \"Importing the art into \${art}\")
      set(staging \"\${art}.installing\")
      file(REMOVE_RECURSE \"\${staging}\")
      execute_process(COMMAND \"$<TARGET_FILE:art_import>\" --mapping \"\${mapping}\"
                              --out \"\${staging}\" RESULT_VARIABLE rc)
      if(NOT rc EQUAL 0 OR NOT EXISTS \"\${staging}/credits.txt\")
        message(FATAL_ERROR \"the art import failed (exit code \${rc})\")
      endif()
      file(REMOVE_RECURSE \"\${art}\")
      file(RENAME \"\${staging}\" \"\${art}\")
    endif()
  ")
endif()
install(DIRECTORY "${AB_ART_DIR}/" DESTINATION "${AB_INSTALL_DATA_DIR}/art")

install(FILES "${CMAKE_SOURCE_DIR}/packaging/autobattle.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
# The window's icon too (app/app.cpp), a picture of the art mapping.
install(FILES "${AB_ART_DIR}/res/icon/autobattle.png" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/128x128/apps")
