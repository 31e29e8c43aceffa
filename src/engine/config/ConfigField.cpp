/*
 * Joins the field lists of the four configuration classes, About's first and Settings' last.
 */
#include "config/ConfigField.h"

#include "config/About.h"
#include "config/Settings.h"
#include "config/Updates.h"
#include "config/Version.h"

namespace tallymere
{

QList<ConfigField> allConfigFields()
{
    return About::fields() + Version::fields() + Updates::fields() + Settings::fields();
}

} // namespace tallymere
