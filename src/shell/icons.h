// The button pictures: resources/icons/<id>.svg, compiled in under :/icons/.
#pragma once

#include <QIcon>

QIcon CommandIcon(int id);
