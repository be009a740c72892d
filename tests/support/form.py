# SPDX-License-Identifier: MIT
"""The main window's form description, read as the designer wrote it."""

import os
import xml.etree.ElementTree as ElementTree

MAIN_UI = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'window', 'Main.ui')


def _rect(widget):
    rect = widget.find("property[@name='geometry']/rect")
    return tuple(int(rect.find(k).text) for k in ('x', 'y', 'width', 'height'))


def client_size(path=MAIN_UI):
    """The width and height of the window's client area."""
    _, _, width, height = _rect(ElementTree.parse(path).getroot().find('widget'))
    return width, height


def controls(path=MAIN_UI):
    """The form's controls: name, class, caption and x, y, width, height."""
    found = []
    for widget in ElementTree.parse(path).getroot().find('widget').findall('widget'):
        text = widget.find("property[@name='text']/string")
        found.append((widget.get('name'), widget.get('class'), text.text if text is not None else None,
                      _rect(widget)))
    return found
