# Checks that the application icon and the settings file's document icon of
# every size are PNG files of that size (width and height are read from the
# PNG header).
foreach(size ${SIZES})
    foreach(icon ${ICON_DIR}/${size}x${size}/apps/${APP_ID}.png
                 ${ICON_DIR}/${size}x${size}/mimetypes/${DOCUMENT_ICON}.png)
        if(NOT EXISTS ${icon})
            message(FATAL_ERROR "missing icon ${icon}")
        endif()
        file(READ ${icon} header LIMIT 24 HEX)
        string(SUBSTRING "${header}" 0 16 magic)
        if(NOT magic STREQUAL "89504e470d0a1a0a")
            message(FATAL_ERROR "${icon} is not a PNG file")
        endif()
        string(SUBSTRING "${header}" 32 8 width_hex)
        string(SUBSTRING "${header}" 40 8 height_hex)
        math(EXPR width "0x${width_hex}")
        math(EXPR height "0x${height_hex}")
        if(NOT width EQUAL size OR NOT height EQUAL size)
            message(FATAL_ERROR "${icon} is ${width}x${height}, not ${size}x${size}")
        endif()
    endforeach()
endforeach()
