"""The colour grading of the race camera ("Main Camera" in the race scene), written into the
scene by make_course.py. Why these values: docs/presentation.md, "The race camera's grading".
"""
import os

import json_style
import png_canvas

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


# A mask for the grading's blur ("BlurMask": {"texture": FAR_BLUR_MASK}): white where the blur
# applies, over the top third of the picture, where the far course and the skyline lie; black
# from the middle down, where the runner and the next obstacles must stay sharp.
FAR_BLUR_MASK = "masks/far_blur.png"


def far_blur_mask():
    w, h = 32, 64
    picture = png_canvas.Picture(w, h)
    picture.paint(png_canvas.box(0, 0, w, h),
                  png_canvas.vertical((1, 1, 1, 1), (0, 0, 0, 1), 0.33 * h, 0.5 * h))
    return picture


def main():
    far_blur_mask().save(os.path.join(json_style.ASSETS, FAR_BLUR_MASK))


if __name__ == "__main__":
    main()
