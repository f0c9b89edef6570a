"""The Visual component as the content tools write it: a primitive mesh with a surface."""


def visual(mesh="box", material="plain", color=(1, 1, 1), color2=None, scale=None, center=None,
           size=None, rotation=None, shadows=True, rim=None):
    fields = {"mesh": mesh}
    if material != "plain":
        fields["material"] = material
    fields["color"] = list(color) + ([1] if len(color) == 3 else [])
    if color2 is not None:
        fields["color2"] = list(color2) + [1]
    if scale is not None:
        fields["patternScale"] = scale
    if center is not None:
        fields["center"] = list(center)
    if size is not None:
        fields["size"] = list(size)
    if rotation is not None:
        fields["rotation"] = list(rotation)
    if not shadows:
        fields["castShadows"] = False
    if rim:
        fields["rimLight"] = rim
    return {"kind": "Visual", "fields": fields}
