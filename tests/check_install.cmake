# Installs the build into a scratch folder and checks what a desktop finds
# there: the program, its desktop entry, its metainfo (appstreamcli
# validate-tree) and every icon size.
set(root ${BUILD_DIR}/install-check)
file(REMOVE_RECURSE ${root})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${root}/usr
                RESULT_VARIABLE installed OUTPUT_QUIET)
if(NOT installed EQUAL 0)
    message(FATAL_ERROR "cmake --install failed")
endif()
set(id org.tamsorin.DiffractionGrating)
foreach(path bin/diffraction-grating share/applications/${id}.desktop share/metainfo/${id}.metainfo.xml
             share/icons/hicolor/scalable/apps/${id}.svg share/icons/hicolor/16x16/apps/${id}.png
             share/icons/hicolor/256x256/apps/${id}.png share/icons/hicolor/48x48/apps/${id}.png
             share/icons/hicolor/22x22/apps/${id}.png share/icons/hicolor/24x24/apps/${id}.png
             share/man/man1/diffraction-grating.1 share/doc/diffraction-grating/README.md)
    if(NOT EXISTS ${root}/usr/${path})
        message(FATAL_ERROR "not installed: ${path}")
    endif()
endforeach()
execute_process(COMMAND ${APPSTREAMCLI} validate-tree --no-net ${root}
                RESULT_VARIABLE valid OUTPUT_VARIABLE said ERROR_VARIABLE said)
if(NOT valid EQUAL 0)
    message(FATAL_ERROR "appstreamcli validate-tree: ${said}")
endif()
message(STATUS "${said}")
