"""The colour grading of the race camera ("Main Camera" in the race scene), written into the
scene by make_course.py. Why these values: docs/presentation.md, "The race camera's grading".
"""

# ColorGrading's parameters; those left out keep their neutral defaults.
RACE_GRADING = {
    "Color": [1.0, 0.97, 0.93, 1.0],  # a touch warm: the dusk light
    "Contrast": 0.22,
    "Saturation": 0.2,
    "Exposure": 0.05,  # gives back what the vignette and the warm tint take
    "Sharpness": 0.2,
    "Vignette": 0.2,
}


def race_camera_effects():
    """The screen effects on the race camera, after its Camera component."""
    fields = dict(RACE_GRADING)
    fields["material"] = {"material": "ColorGrading"}
    return [{"kind": "ColorGrading", "fields": fields}]
