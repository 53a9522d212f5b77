export A=b=c
#export B="x # y" # c
myexportC=1
export D
export E='q'=z
  export F = "a\"b" tail